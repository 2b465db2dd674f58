execute as @e[scores={zelk_step=0..13}] at @s run function zelk:step

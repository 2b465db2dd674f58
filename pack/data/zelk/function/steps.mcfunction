# &left counts the ticks to the last step of the latest run.
scoreboard players remove &left zelk_calc 1
execute store result score &now zelk_calc run time query gametime
execute as @e[scores={zelk_step=0..}] at @s run function zelk:step

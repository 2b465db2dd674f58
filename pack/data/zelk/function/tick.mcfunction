execute store result score &now zelk_calc run time query gametime
execute if score &allowed zelk_calc matches 1 as @a at @s run function zelk:player
scoreboard players operation &since zelk_calc = &now zelk_calc
scoreboard players operation &since zelk_calc -= &last zelk_calc
execute if score &since zelk_calc matches ..14 as @e[scores={zelk_step=0..}] at @s run function zelk:step
execute if score &since zelk_calc matches ..13 run schedule function zelk:tick 1t
execute if score &allowed zelk_calc matches 1 run schedule function zelk:tick 1t

function zelk:tarnivelle/particle/11
execute store result score &present_uuid zelk_calc run scoreboard players get @s zelk_to_uuidll
execute as @e[type=!#zelk:ndamage,distance=..13] unless score @s zelk_uuidll = &present_uuid zelk_calc at @s run tp ~ ~12 ~
playsound minecraft:block.note_block.flute player @a ~ ~ ~ 16 1.781797

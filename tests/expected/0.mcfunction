function zelk:tarnivelle/particle/0
execute store result score &present_uuid zelk_calc run scoreboard players get @s zelk_to_uuidll
execute as @e[type=!#zelk:ndamage,distance=..2] unless score @s zelk_uuidll = &present_uuid zelk_calc at @s run tp ~ ~1 ~
playsound minecraft:block.note_block.flute player @a ~ ~ ~ 16 0.943874

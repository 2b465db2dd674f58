# What may rise but is on a lead is spared: its lead would break. Releases before 1.21 name it Leash.
execute as @e[scores={zelk_uuidll=-1},distance=..16] if data entity @s Leash run scoreboard players set @s zelk_uuidll 0

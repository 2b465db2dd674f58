# What may rise but is on a lead is spared: its lead would break. From 1.21 it is named leash.
execute as @e[scores={zelk_uuidll=-1},distance=..16] if data entity @s leash run scoreboard players set @s zelk_uuidll 0

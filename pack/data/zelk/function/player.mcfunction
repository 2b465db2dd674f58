execute if score @s zelk_start matches 1.. run function zelk:start
execute if score @s zelk_start matches 1.. run scoreboard players set @s zelk_start 0
scoreboard players enable @s zelk_start

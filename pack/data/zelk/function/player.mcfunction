# A player who sent /trigger zelk_start a value: a positive one is one trigger; any other starts
# nothing, and none is left over for the next.
execute if score @s zelk_start matches 1.. run function zelk:triggered
scoreboard players set @s zelk_start 0

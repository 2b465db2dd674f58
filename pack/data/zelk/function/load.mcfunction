scoreboard objectives add zelk_uuidll dummy
scoreboard objectives add zelk_to_uuidll dummy
scoreboard objectives add zelk_calc dummy
scoreboard objectives add zelk_step dummy
scoreboard objectives add zelk_start trigger
# &last is the game time of the latest start: before the first, far enough back that no tick scans.
execute unless score &last zelk_calc matches 0.. run scoreboard players set &last zelk_calc -15
execute if score &allowed zelk_calc matches 1 run schedule function zelk:tick 1t

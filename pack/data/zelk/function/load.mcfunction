scoreboard objectives add zelk_uuidll dummy
scoreboard objectives add zelk_to_uuidll dummy
scoreboard objectives add zelk_calc dummy
scoreboard objectives add zelk_step dummy
scoreboard objectives add zelk_start trigger
# A pack disabled and enabled again lost its scheduled tick: start it again.
execute if score &allowed zelk_calc matches 1 run schedule function zelk:tick 1t

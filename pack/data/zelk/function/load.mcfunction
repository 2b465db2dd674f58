scoreboard objectives add zelk_uuidll dummy
scoreboard objectives add zelk_to_uuidll dummy
scoreboard objectives add zelk_calc dummy
scoreboard objectives add zelk_step dummy
scoreboard objectives add zelk_start trigger
scoreboard objectives add zelk_last dummy
# A player's wait between runs, in ticks: 100 unless an operator set another.
execute unless score &wait zelk_calc matches 0.. run scoreboard players set &wait zelk_calc 100
scoreboard players set &20 zelk_calc 20
# A pack disabled and enabled again lost its scheduled tick: start it again.
execute if score &allowed zelk_calc matches 1 run schedule function zelk:tick 1t

scoreboard objectives add zelk_uuidll dummy
scoreboard objectives add zelk_to_uuidll dummy
scoreboard objectives add zelk_calc dummy
scoreboard objectives add zelk_step dummy

# &wait_left: the ticks of the wait still to come since this player's last run, across the game
# time's wrap.
execute store result score &since zelk_calc run time query gametime
scoreboard players operation &since zelk_calc -= @s zelk_last
execute if score &since zelk_calc matches ..-1 run scoreboard players add &since zelk_calc 2147483647
scoreboard players operation &wait_left zelk_calc = &wait zelk_calc
scoreboard players operation &wait_left zelk_calc -= &since zelk_calc

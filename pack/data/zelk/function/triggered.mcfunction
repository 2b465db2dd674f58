# A player's trigger: refused to a spectator, and to a player whose last run started less than
# &wait ticks ago, who is told how long is left; else it starts the player's run.
scoreboard players set &wait_left zelk_calc 0
execute if score @s zelk_last matches ..2147483647 run function zelk:wait_left
execute if entity @s[gamemode=spectator] run tellraw @s "Spectators cannot start the zelk:tarnivelle effect: it would lift what is around them"
execute if score &wait_left zelk_calc matches 1.. unless entity @s[gamemode=spectator] run function zelk:wait
execute if score &wait_left zelk_calc matches ..0 unless entity @s[gamemode=spectator] run function zelk:player_run

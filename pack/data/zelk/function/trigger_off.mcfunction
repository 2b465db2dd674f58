scoreboard players set &allowed zelk_calc 0
scoreboard players reset * zelk_start
tellraw @a "Only operators may start the zelk:tarnivelle effect now: /trigger zelk_start is off"

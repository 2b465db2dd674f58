function zelk:load
scoreboard players set &allowed zelk_calc 1
schedule function zelk:tick 1t
tellraw @a "Anyone may now start the zelk:tarnivelle effect where they stand: /trigger zelk_start"

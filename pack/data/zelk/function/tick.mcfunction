# Each tick while a run goes on or the trigger is on: the runs' steps, then the players who used
# the trigger, whose runs start at the next tick.
execute if score &left zelk_calc matches 1.. run function zelk:steps
execute as @a[scores={zelk_start=1..}] run function zelk:player
execute if score &allowed zelk_calc matches 1 run scoreboard players enable @a zelk_start
execute if score &allowed zelk_calc matches 1 run schedule function zelk:tick 1t
execute if score &left zelk_calc matches 1.. run schedule function zelk:tick 1t

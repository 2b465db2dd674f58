# Each tick while a run goes on or the trigger is on. The next tick is scheduled first, so that a
# tick that runs out of its command quota loses its steps, not the loop.
execute if score &allowed zelk_calc matches 1 run schedule function zelk:tick 1t
execute if score &left zelk_calc matches 2.. run schedule function zelk:tick 1t
execute if score &left zelk_calc matches 1.. run function zelk:steps
# Every player who sent /trigger zelk_start any value (a score that is not 0); their runs start
# at the next tick.
execute as @a[scores={zelk_start=..2147483647}] unless score @s zelk_start matches 0 run function zelk:player
execute if score &allowed zelk_calc matches 1 run scoreboard players enable @a zelk_start

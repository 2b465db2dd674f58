# &left counts the ticks to the last step of the latest run.
scoreboard players remove &left zelk_calc 1
execute store result score &now zelk_calc run time query gametime
# Players' runs spare what holds 0 in zelk_uuidll: every player, whoever joined since the last tick.
scoreboard players set @a zelk_uuidll 0
execute as @e[scores={zelk_step=0..}] at @s run function zelk:step

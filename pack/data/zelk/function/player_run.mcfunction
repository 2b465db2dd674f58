# A player's run: number 0, which every player holds during its steps.
execute store result score @s zelk_last run time query gametime
function zelk:start
scoreboard players set @s zelk_to_uuidll 0

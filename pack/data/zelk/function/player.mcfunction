# A player's run, through /trigger zelk_start: number 0, which every player holds during its steps.
scoreboard players set @s zelk_start 0
function zelk:start
scoreboard players set @s zelk_to_uuidll 0

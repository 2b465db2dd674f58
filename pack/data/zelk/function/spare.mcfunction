# As and at the caster of a player's run, before its step: what the step may lift without harm.
# Everything but players in reach is spared (0); then what stands under 17 blocks of air, is not of
# #zelk:spared_by_players and is not marked smithed.strict may rise (-1), unless it is on a lead
# (zelk:leashed); what may rise gets slow falling, to land without damage.
scoreboard players set @e[type=!player,distance=..16] zelk_uuidll 0
execute as @e[type=!player,type=!#zelk:spared_by_players,tag=!smithed.strict,distance=..16] at @s if block ~ ~1 ~ minecraft:air if block ~ ~2 ~ minecraft:air if block ~ ~3 ~ minecraft:air if block ~ ~4 ~ minecraft:air if block ~ ~5 ~ minecraft:air if block ~ ~6 ~ minecraft:air if block ~ ~7 ~ minecraft:air if block ~ ~8 ~ minecraft:air if block ~ ~9 ~ minecraft:air if block ~ ~10 ~ minecraft:air if block ~ ~11 ~ minecraft:air if block ~ ~12 ~ minecraft:air if block ~ ~13 ~ minecraft:air if block ~ ~14 ~ minecraft:air if block ~ ~15 ~ minecraft:air if block ~ ~16 ~ minecraft:air if block ~ ~17 ~ minecraft:air run scoreboard players set @s zelk_uuidll -1
function zelk:leashed
effect give @e[scores={zelk_uuidll=-1},distance=..16] minecraft:slow_falling 30 0 true

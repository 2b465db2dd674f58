# An operator's run: it lifts everything in reach but the caster and what the step spares.
function zelk:load
execute unless entity @s run say zelk:start lifts what is around an entity: run it as a player, or with execute as
# The caster gets off what it rides, which its run may then lift without it.
tp @s
scoreboard players add &next zelk_calc 1
scoreboard players operation @s zelk_to_uuidll = &next zelk_calc
execute store result score @s zelk_step run time query gametime
execute if entity @s run scoreboard players set &left zelk_calc 14
execute if entity @s run schedule function zelk:tick 1t

# As and at a caster: the step that its run plays this tick, 1 to 14 ticks after its start.
scoreboard players operation &age zelk_calc = &now zelk_calc
scoreboard players operation &age zelk_calc -= @s zelk_step
execute if score &age zelk_calc matches ..-1 run scoreboard players add &age zelk_calc 2147483647
# The step files spare what holds the caster's zelk_to_uuidll in zelk_uuidll: the caster, what
# other packs mark smithed.strict, and in a player's run (0) every player and what zelk:spare keeps.
scoreboard players operation @s zelk_uuidll = @s zelk_to_uuidll
scoreboard players operation @e[tag=smithed.strict,distance=..16] zelk_uuidll = @s zelk_to_uuidll
execute if score @s zelk_to_uuidll matches 0 run function zelk:spare
execute if score &age zelk_calc matches 1 run function zelk:tarnivelle/0
execute if score &age zelk_calc matches 2 run function zelk:tarnivelle/1
execute if score &age zelk_calc matches 3 run function zelk:tarnivelle/2
execute if score &age zelk_calc matches 4 run function zelk:tarnivelle/3
execute if score &age zelk_calc matches 5 run function zelk:tarnivelle/4
execute if score &age zelk_calc matches 6 run function zelk:tarnivelle/5
execute if score &age zelk_calc matches 7 run function zelk:tarnivelle/6
execute if score &age zelk_calc matches 8 run function zelk:tarnivelle/7
execute if score &age zelk_calc matches 9 run function zelk:tarnivelle/8
execute if score &age zelk_calc matches 10 run function zelk:tarnivelle/9
execute if score &age zelk_calc matches 11 run function zelk:tarnivelle/10
execute if score &age zelk_calc matches 12 run function zelk:tarnivelle/11
execute if score &age zelk_calc matches 13 run function zelk:tarnivelle/12
execute if score &age zelk_calc matches 14 run function zelk:tarnivelle/13
execute unless score &age zelk_calc matches 0..13 run scoreboard players reset @s zelk_step
# A player who cast an operator's run is a player again to the players' runs that follow.
scoreboard players set @s[type=player] zelk_uuidll 0

execute if score @s zelk_step matches 0 run function zelk:tarnivelle/0
execute if score @s zelk_step matches 1 run function zelk:tarnivelle/1
execute if score @s zelk_step matches 2 run function zelk:tarnivelle/2
execute if score @s zelk_step matches 3 run function zelk:tarnivelle/3
execute if score @s zelk_step matches 4 run function zelk:tarnivelle/4
execute if score @s zelk_step matches 5 run function zelk:tarnivelle/5
execute if score @s zelk_step matches 6 run function zelk:tarnivelle/6
execute if score @s zelk_step matches 7 run function zelk:tarnivelle/7
execute if score @s zelk_step matches 8 run function zelk:tarnivelle/8
execute if score @s zelk_step matches 9 run function zelk:tarnivelle/9
execute if score @s zelk_step matches 10 run function zelk:tarnivelle/10
execute if score @s zelk_step matches 11 run function zelk:tarnivelle/11
execute if score @s zelk_step matches 12 run function zelk:tarnivelle/12
execute if score @s zelk_step matches 13 run function zelk:tarnivelle/13
scoreboard players add @s zelk_step 1

scoreboard players add &next zelk_calc 1
scoreboard players operation @s zelk_uuidll = &next zelk_calc
scoreboard players operation @s zelk_to_uuidll = &next zelk_calc
scoreboard players set @s zelk_step 0

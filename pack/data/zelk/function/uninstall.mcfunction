scoreboard objectives remove zelk_uuidll
scoreboard objectives remove zelk_to_uuidll
scoreboard objectives remove zelk_calc
scoreboard objectives remove zelk_step
scoreboard objectives remove zelk_start
tellraw @s "zelk:tarnivelle is stopped and its objectives removed. To remove the pack, delete tarnivelle-steps-1.2.0-data-pack.zip from the world's datapacks folder and /reload, or, where its files cannot be reached, type /datapack disable \"file/tarnivelle-steps-1.2.0-data-pack.zip\" (/datapack list shows its name)"
execute unless entity @s run say zelk:tarnivelle is stopped and its objectives removed. To remove the pack, delete tarnivelle-steps-1.2.0-data-pack.zip from the world's datapacks folder and /reload, or /datapack disable "file/tarnivelle-steps-1.2.0-data-pack.zip"

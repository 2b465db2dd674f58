particle minecraft:end_rod ~ ~1 ~ 1 0.5 1 0.02 20

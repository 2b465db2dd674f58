# Tells the player how many seconds of the wait are left, rounded up.
scoreboard players operation &seconds zelk_calc = &wait_left zelk_calc
scoreboard players add &seconds zelk_calc 19
scoreboard players operation &seconds zelk_calc /= &20 zelk_calc
tellraw @s ["Your next zelk:tarnivelle run can start in ", {"score": {"name": "&seconds", "objective": "zelk_calc"}}, " s"]

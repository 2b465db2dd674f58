// tarnivelle-steps: writes the fourteen step files "0.mcfunction" to "13.mcfunction"
// of the zelk:tarnivelle effect into the current folder.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// Equal-tempered semitone factors over two octaves: pit[k] = 2^((k - 12) / 12).
double pit[25];
// The current step's file name.
char cr1[300];
} // namespace

int main()
{
    for (int k = 0; k < 25; k++)
        pit[k] = std::pow(2.0, static_cast<double>(k - 12) / 12.0);

    int status = 0;
    for (int i = 0; i < 14; i++) {
        std::snprintf(cr1, sizeof cr1, "%d.mcfunction", i);
        if (std::freopen(cr1, "w", stdout) == nullptr) {
            std::fprintf(stderr, "tarnivelle-steps: cannot create %s: %s\n", cr1, std::strerror(errno));
            status = 1;
            continue;
        }
        std::printf("function zelk:tarnivelle/particle/%d\n", i);
        std::printf("execute store result score &present_uuid zelk_calc run scoreboard players get @s zelk_to_uuidll\n");
        std::printf("execute as @e[type=!#zelk:ndamage,distance=..%d] unless score @s zelk_uuidll = &present_uuid zelk_calc at @s run tp ~ ~%d ~\n", i + 2, i + 1);
        std::printf("playsound minecraft:block.note_block.flute player @a ~ ~ ~ 16 %lf\n", pit[i + 11]);

        // Reopening and exiting drop the error of closing a file, so check each one while
        // it is still ours, and close the last one here.
        bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
        if (i == 13 && std::fclose(stdout) != 0)
            failed = true;
        if (failed) {
            std::fprintf(stderr, "tarnivelle-steps: write error on %s: %s\n", cr1, std::strerror(errno));
            status = 1;
        }
    }
    return status;
}

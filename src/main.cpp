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
        std::FILE* step = std::fopen(cr1, "w");
        if (step == nullptr) {
            std::fprintf(stderr, "tarnivelle-steps: cannot create %s: %s\n", cr1, std::strerror(errno));
            status = 1;
            continue;
        }
        std::fprintf(step, "function zelk:tarnivelle/particle/%d\n", i);
        std::fprintf(step, "execute store result score &present_uuid zelk_calc run scoreboard players get @s zelk_to_uuidll\n");
        std::fprintf(step, "execute as @e[type=!#zelk:ndamage,distance=..%d] unless score @s zelk_uuidll = &present_uuid zelk_calc at @s run tp ~ ~%d ~\n", i + 2, i + 1);
        std::fprintf(step, "playsound minecraft:block.note_block.flute player @a ~ ~ ~ 16 %lf\n", pit[i + 11]);

        // Some file systems (NFS, FUSE) report a failed write only when the file is closed, so
        // the close counts as much as the writes. The lines are flushed first, so that a failed
        // write is named by its own reason, not by a close that fails after it. The message
        // waits until the file is closed: with standard error closed at start, the step file may
        // be descriptor 2.
        const bool write_failed = std::fflush(step) != 0 || std::ferror(step) != 0;
        const int write_error = errno;
        const bool close_failed = std::fclose(step) != 0;
        if (write_failed || close_failed) {
            std::fprintf(stderr, "tarnivelle-steps: write error on %s: %s\n", cr1,
                         std::strerror(write_failed ? write_error : errno));
            status = 1;
        }
    }
    return status;
}

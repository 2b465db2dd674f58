/* The yardstick for the cost benchmark: the same fourteen files with one open, write and close each. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
/* Writes fourteen four-line step files to the current folder, each text formatted whole in memory
   and handed over in one write call. The pitches are ready text, 2^((i - 1) / 12) to six decimals,
   so no floating-point work is done. */
static const char *const pitch[14] = {"0.943874","1.000000","1.059463","1.122462","1.189207","1.259921","1.334840","1.414214","1.498307","1.587401","1.681793","1.781797","1.887749","2.000000"};
int main(void)
{
    char name[32], text[512];
    for (int i = 0; i < 14; i++) {
        snprintf(name, sizeof name, "%d.mcfunction", i);
        /* n leaves out the terminating null, so none reaches the file; i = 13 gives distance=..15,
           a rise of 14 and pitch 2.000000. */
        int n = snprintf(text, sizeof text,
            "function zelk:tarnivelle/particle/%d\n"
            "execute store result score &present_uuid zelk_calc run scoreboard players get @s zelk_to_uuidll\n"
            "execute as @e[type=!#zelk:ndamage,distance=..%d] unless score @s zelk_uuidll = &present_uuid zelk_calc at @s run tp ~ ~%d ~\n"
            "playsound minecraft:block.note_block.flute player @a ~ ~ ~ 16 %s\n", i, i + 2, i + 1, pitch[i]);
        int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
        write(fd, text, n);
        close(fd);
    }
    return 0;
}

// infotool.h - qvinfo: Info manuals converted into source files for authors to keep or edit.
#pragma once

// qvinfo SOURCE OUTDIR. SOURCE is a manual's name (found along INFOPATH and the standard Info
// directories), the path of an Info file, or "dir" for the directory of every manual. The
// manual and every installed manual its links lead into are written to OUTDIR, one file each.
// Returns the exit code: 0, or 1 after a message that names the file that failed.
int QvInfoMain(int argc, char **argv);

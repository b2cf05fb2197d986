#!/usr/bin/env bash
# gencorpus.sh DIR: writes a document of the shared corpus's shape into DIR: DIR.TXT, whose
# node Directory links to one redirect node per manual; each redirect node's file tag leads to
# the manual's node Top. 21 manuals of 70 nodes each, about 4.7 MB, CR LF line ends, 8.3 names.
# Menus and cross-references are links within the manual; the text is plain filler.
set -euo pipefail
dir=$1
mkdir -p "$dir"
awk -v dir="$dir" 'BEGIN {
  manuals = 21; nodes = 70; lines = 40
  words = "the of file line node text link and for with when each program reads writes " \
          "option name value search path output input command default directory"
  nwords = split(words, word, " ")
  top = dir "/DIR.TXT"
  printf ";start(Directory)\r\n;title(Directory) The directory of manuals\r\n" > top
  for (m = 1; m <= manuals; m++) printf "* ~Manual %d~: the manual number %d.\r\n", m, m > top
  printf ";end(Directory)\r\n" > top
  for (m = 1; m <= manuals; m++)
    printf ";start(Manual %d)\r\n;file(Manual %d) MAN%02d.TXT Top\r\n;end(Manual %d)\r\n", m, m, m, m > top
  close(top)
  seed = 1
  for (m = 1; m <= manuals; m++) {
    out = sprintf("%s/MAN%02d.TXT", dir, m)
    for (n = 0; n < nodes; n++) {
      name = (n == 0) ? "Top" : sprintf("Section %d.%d", m, n)
      printf ";start(%s)\r\n;title(%s) %s of manual %d\r\n", name, name, name, m > out
      if (n > 0) printf "Up: ~Top~   Next: ~Section %d.%d~\r\n\r\n", m, (n % (nodes - 1)) + 1 > out
      else for (k = 1; k < nodes; k++) printf "* ~Section %d.%d~::\r\n", m, k > out
      for (l = 0; l < lines; l++) {
        text = ""
        for (w = 0; w < 11; w++) { seed = (seed * 1103515245 + 12345) % 2147483648; text = text word[1 + int(seed / 65536) % nwords] " " }
        if (l % 9 == 4) text = text "see ~Section " m "." (1 + (n + l) % (nodes - 1)) "~"
        printf "%s\r\n", text > out
      }
      printf ";end(%s)\r\n", name > out
    }
    close(out)
  }
}'

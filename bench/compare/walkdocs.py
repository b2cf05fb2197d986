#!/usr/bin/env python3
# walkdocs.py OUTDIR N SEED: writes N small random documents, each in OUTDIR/dNNN/ with
# START.TXT, meant to reach every corner of the node reader and the tree walks: names that
# differ in case or length only, hidden parts, long names, file tags, leaf tags, missing nodes
# and files, lookup tables, three kinds of line ends, over-long lines, NUL bytes and control
# characters in text and titles.
import os, random, sys
out, n, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
R = random.Random(seed)
ENDS = ["\r\n", "\n", "\r"]

def case(s):
    r = R.random()
    return s.upper() if r < 0.1 else s.lower() if r < 0.2 else s

def gen(d):
    nfiles = R.randint(1, 4)
    files = ["START.TXT"] + ["F%d.TXT" % i for i in range(1, nfiles)]
    names = {}
    for f in files:
        k = R.randint(1, 12)
        names[f] = []
        for j in range(k):
            r = R.random()
            if r < 0.05: nm = "Long" + "x" * R.randint(70, 95) + str(j)
            elif r < 0.1: nm = "Set"
            elif r < 0.15: nm = "Setup"
            elif r < 0.2: nm = "Hid;;den%d" % j
            elif r < 0.23: nm = "  Sp %d " % j
            elif r < 0.25: nm = "Esc\x1b[1mName%d" % j
            else: nm = "N%d_%s" % (j, f[:-4])
            names[f].append(nm)
    allnames = [x for f in files for x in names[f]] + ["Missing", "ALSO"]
    end = R.choice(ENDS) if R.random() < 0.3 else "\r\n"
    lookup = []
    for f in files:
        L = []
        for nm in names[f]:
            start = ";start(" + case(nm) + ")" + (R.choice(["", " trailing", ")x"]) if R.random() < 0.3 else "")
            L.append(start)
            if R.random() < 0.1: L.append("; a comment line")
            if R.random() < 0.6:
                L.append(R.choice([";title() ", ";title(" + nm + ") ", ";TITLE() ", ";title(other) "]) + R.choice(["A title", "  Spaced  title ", "", "Tütle ü", "esc\x1b[2J title", "c1 \u009b title", "nul\x00 cut title", "a longer title that runs past sixteen bytes\x7f and on"]))
            if R.random() < 0.1: L.append(";title() second title")
            if R.random() < 0.1:
                tf = R.choice(files + ["NOFILE.TXT"])
                tn = R.choice(names.get(tf, ["X"]) + ["Missing"])
                L.append(R.choice([";file() ", ";file(" + nm + ") ", ";file(other) "]) + R.choice([tf + " " + tn, tn, "", " " + tf + "  " + tn]))
            if R.random() < 0.1: L.append(R.choice([";LeafNode()", ";leafnode(" + nm + ")", ";LeafNode(other)"]))
            for t in range(R.randint(0, 6)):
                r = R.random()
                if r < 0.5:
                    a = R.choice(allnames)
                    b = R.choice(allnames)
                    L.append(R.choice(["See ~%s~ and ^%s^." % (a, b), "~%s~" % a, "text `hi` ^%s^ ~%s;;hid~" % (a, b), "~unclosed %s" % a, "^%s^^%s^" % (a, b)]))
                elif r < 0.6: L.append("")
                elif r < 0.65: L.append(" ;not a tag")
                elif r < 0.68: L.append("x" * R.randint(60000, 70000))
                else: L.append(R.choice(["Plain text line.", "  indented", "tab\there", "ü utf-8 ä", "nul \x00 ~after~ it", "~lnk\x00~ cut in a link", "\x00"]))
            if R.random() < 0.05: L.append(";start(Nested%d)" % R.randint(0, 3))
            r = R.random()
            if r < 0.85: L.append(R.choice([";end(" + case(nm) + ")", ";END(" + nm + ") tail"]))
            elif r < 0.9: L.append(";end()")
            elif r < 0.95: L.append(";end(other)")
            if R.random() < 0.3 and f != "START.TXT": lookup.append(";file(%s) %s" % (nm, f))
        text = end.join(L) + (end if R.random() < 0.8 else "")
        if R.random() < 0.05: text += "\x1a"
        with open(os.path.join(d, f if R.random() > 0.1 or f == "START.TXT" else f.lower()), "wb") as fh:
            fh.write(text.encode("utf-8"))
    if R.random() < 0.4:
        pro = []
        if R.random() < 0.5: pro.append(";shortlinks()")
        if lookup:
            pro.append(";lookUpfile() LOOKUP.TXT")
            with open(os.path.join(d, "LOOKUP.TXT"), "wb") as fh:
                fh.write("\r\n".join(lookup + ["comment"]).encode())
        with open(os.path.join(d, "START.pro"), "wb") as fh:
            fh.write("\r\n".join(pro).encode() + b"\r\n")

for i in range(n):
    d = os.path.join(out, "d%03d" % i)
    os.makedirs(d, exist_ok=True)
    gen(d)

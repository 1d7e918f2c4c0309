#!/usr/bin/env python3
"""Lays the same RTF files out with LibreOffice and with `tavernel pdf` and
compares the pages: page counts, each page's first line, and how far each
line of text lies from where LibreOffice puts it (matched in reading order).
With --png it also writes each page pair side by side (pdftoppm, then
ImageMagick's convert when installed) to look at; with --referencia it
writes LibreOffice's lines next to each RTF as NAME.lo.txt, the reference
the render tests compare our pages with.

  bench/render/lado_a_lado.py TAVERNEL OUT_DIR [--png] [--referencia] [--linhas] FILE.rtf...

--linhas lists each line more than 3 pt (or a page) away from LibreOffice's.

Our pages are TAV_PAGINACAO's (default of the program)."""
import os, shutil, subprocess, sys, tempfile
import xml.etree.ElementTree as ET

def lines_of(pdf):
    """[(page, y_top_pt, x_pt, text)]: the words of pdftotext -bbox on one
    height of a page, left to right, as one line (pdftotext's own lines
    depend on how it guesses columns, which differs between two PDFs of
    the same page). A word joins the line when its top lies within 2 pt."""
    xml = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True).stdout
    root = ET.fromstring(xml)
    ns = "{http://www.w3.org/1999/xhtml}"
    out = []
    for pi, page in enumerate(root.iter(ns + "page"), 1):
        words = sorted(((float(w.get("yMin")), float(w.get("xMin")), w.text or "") for w in page.iter(ns + "word")))
        lines = []
        for y, x, t in words:
            if lines and y - lines[-1][0] < 2.0:
                lines[-1][1].append((x, t))
            else:
                lines.append((y, [(x, t)]))
        for y, ws in lines:
            ws.sort()
            out.append((pi, y, ws[0][0], " ".join(t for _, t in ws)))
    return out

def pages_of(lines):
    return max((l[0] for l in lines), default=0)

def compare(ref, ours):
    """Matches lines in reading order by text; returns (same first lines, pages, max |dy|, mean |dy|, matched, total)."""
    by_text = {}
    for l in ours:
        by_text.setdefault(l[3], []).append(l)
    dys, matched = [], 0
    used = {}
    for l in ref:
        cands = by_text.get(l[3], [])
        k = used.get(l[3], 0)
        if k < len(cands):
            used[l[3]] = k + 1
            o = cands[k]
            if o[0] == l[0]:
                dys.append(abs(o[1] - l[1]))
                matched += 1
    first = lambda ls: {p: next(l[3] for l in ls if l[0] == p) for p in range(1, pages_of(ls) + 1) if any(l[0] == p for l in ls)}
    fr, fo = first(ref), first(ours)
    same_first = sum(1 for p in fr if fo.get(p) == fr[p])
    return same_first, max(dys, default=0.0), (sum(dys) / len(dys) if dys else 0.0), matched, len(ref)

def main():
    args = sys.argv[1:]
    if len(args) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    tavernel, out = args[0], args[1]
    png = "--png" in args
    referencia = "--referencia" in args
    linhas = "--linhas" in args
    files = [a for a in args[2:] if not a.startswith("--")]
    os.makedirs(out, exist_ok=True)
    profile = tempfile.mkdtemp(prefix="lo-perfil-")
    failed = False
    print(f"{'documento':28} {'pág LO':>6} {'nossas':>6} {'1ª linha igual':>14} {'linhas no lugar':>15} {'máx dy':>7} {'média dy':>8}")
    for rtf in files:
        name = os.path.splitext(os.path.basename(rtf))[0]
        lo_pdf = os.path.join(out, name + ".lo.pdf")
        tav_pdf = os.path.join(out, name + ".tav.pdf")
        subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                        "--convert-to", "pdf", "--outdir", profile, rtf], check=True, capture_output=True)
        shutil.move(os.path.join(profile, name + ".pdf"), lo_pdf)
        r = subprocess.run([tavernel, "pdf", rtf, tav_pdf], capture_output=True, text=True)
        if r.returncode != 0:
            print(f"{name}: tavernel pdf falhou ({r.returncode}): {r.stderr.strip()}")
            failed = True
            continue
        ref, ours = lines_of(lo_pdf), lines_of(tav_pdf)
        same_first, max_dy, mean_dy, matched, total = compare(ref, ours)
        print(f"{name:28} {pages_of(ref):6} {pages_of(ours):6} {same_first:>8} de {pages_of(ref):<3} {matched:>8} de {total:<4} {max_dy:7.1f} {mean_dy:8.1f}")
        if linhas:
            j = 0
            for l in ref:
                k = next((i for i in range(j, len(ours)) if ours[i][3] == l[3]), None)
                if k is None:
                    print(f"   falta: pág {l[0]} {l[1]:.1f} {l[3][:60]}")
                    continue
                j = k + 1
                o = ours[k]
                if o[0] != l[0] or abs(o[1] - l[1]) > 3:
                    print(f"   LO pág {l[0]} {l[1]:6.1f}  nós pág {o[0]} {o[1]:6.1f}  {l[3][:60]}")
        if referencia:
            with open(os.path.splitext(rtf)[0] + ".lo.txt", "w", encoding="utf-8") as f:
                f.write("# página\ttopo (pt)\tesquerda (pt)\ttexto — linhas do PDF do LibreOffice\n")
                for p, y, x, t in ref:
                    f.write(f"{p}\t{y:.1f}\t{x:.1f}\t{t}\n")
        if png:
            for tag, pdf in (("lo", lo_pdf), ("tav", tav_pdf)):
                subprocess.run(["pdftoppm", "-r", "50", "-png", pdf, os.path.join(out, f"{name}.{tag}")], check=True)
            if shutil.which("convert"):
                for p in range(1, max(pages_of(ref), pages_of(ours)) + 1):
                    pair = [os.path.join(out, f"{name}.{t}-{p}.png") for t in ("lo", "tav")]
                    pair = [x for x in pair if os.path.exists(x)]
                    subprocess.run(["convert", *pair, "+append", os.path.join(out, f"{name}-pag{p}.png")], check=True)
    shutil.rmtree(profile, ignore_errors=True)
    return 1 if failed else 0

if __name__ == "__main__":
    sys.exit(main())

#!/bin/sh
# Checks that no source file of src/, tools/ and python/ includes a header of a folder above its
# own in the order below: a folder depends only on the folders before it. A file's folder is the
# first one under src/ (src/platform/sdl/ is platform's); every file of tools/ and python/ (the
# front ends) and src/main.cpp, the program, stand above all of src/, and the folders of tools/
# are included by their own names ("run/batch.h"); a name that a folder of src/ has too stands
# for the folder holding the header. A header in a folder's detail/ may be included only from
# inside that folder.
# Every offending line is named as FILE:LINE, then the check fails.
#
#   include_order.sh CHECKOUT
set -eu
cd "${1:?the checkout to check}"
order="platform sim notation files census view ui screen dialogs shell"
tools=$(for d in tools/*/; do [ -d "$d" ] && basename "$d"; done | tr '\n' ' ')

find src tools $([ -d python ] && echo python) -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort |
  awk -v order="$order" -v tools="$tools" '
    function exists(path,    probe, got) {
      got = (getline probe < path)
      close(path)
      return got >= 0
    }
    BEGIN {
      n = split(order, names, " ")
      for (i = 1; i <= n; ++i) rank[names[i]] = i
      top = n + 1
      shown = order " tools"
      gsub(/ /, ", ", shown)
      split(tools, t, " ")
      for (i in t) tool[t[i]] = 1
    }
    {
      file = $0
      depth = split(file, part, "/")
      if (part[1] == "tools" || part[1] == "python" || depth == 2) {
        ownName = part[1]; own = top
      } else if (part[2] in rank) {
        ownName = part[2]; own = rank[part[2]]
      } else {
        print file ": src/" part[2] "/ has no place in the order " shown
        ++faults; next
      }
      line = 0
      while ((getline text < file) > 0) {
        ++line
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        header = text
        sub(/^[^"]*"/, "", header)
        sub(/".*/, "", header)
        # A header beside the file names no folder.
        if (header !~ /\//) continue
        folder = header
        sub(/\/.*/, "", folder)
        # A name that both src/ and tools/ have (census/) is the folder that holds the header.
        inSrc = (folder in rank) && exists("src/" header)
        if ((folder in tool) && !inSrc) { r = top; folderName = "tools/" folder "/" }
        else if (folder in rank) { r = rank[folder]; folderName = folder "/" }
        else {
          print file ":" line ": " text ": " folder "/ is no folder of src/ or tools/"
          ++faults; continue
        }
        if (r > own) {
          print file ":" line ": " text ": " ownName " may not include " folderName \
                ", which stands above it in the order " shown
          ++faults
        }
        # The headers in detail/ are private to the folder that holds it.
        at = index(header, "/detail/")
        if (at > 0) {
          owner = "src/"
          if ((folder in tool) && !inSrc) owner = "tools/"
          owner = owner substr(header, 1, at - 1) "/"
          if (substr(file, 1, length(owner)) != owner) {
            print file ":" line ": " text ": the header is private to " owner
            ++faults
          }
        }
      }
      close(file)
    }
    END {
      if (faults > 0) { print faults " include(s) against the order of the folders"; exit 1 }
    }'

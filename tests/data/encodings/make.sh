#!/bin/sh
# Writes the memory file memory.gbk.log in every form an editor saves it in,
# with iconv: what the encoding tests read natively and under Wine.
set -e
cd "$(dirname "$0")"
iconv -f GBK -t UTF-8 memory.gbk.log > memory.utf8.log
{ printf '\357\273\277'; cat memory.utf8.log; } > memory.utf8-bom.log
iconv -f GBK -t UTF-16LE memory.gbk.log > memory.utf16le.log
iconv -f GBK -t UTF-16BE memory.gbk.log > memory.utf16be.log
{ printf '\377\376'; cat memory.utf16le.log; } > memory.utf16le-bom.log
{ printf '\376\377'; cat memory.utf16be.log; } > memory.utf16be-bom.log

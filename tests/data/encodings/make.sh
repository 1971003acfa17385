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

# Files as Notepad and other editors save them for a user who typed symbols
# GBK lacks (©, ™, µ, ½, an emoji) or holds (°) into English descriptions.
# The package is the example package with such a description; "6 lost"
# below is what GBK cannot hold of it.
iconv -f GBK -t UTF-8 ../dgauge.opk |
  sed 's/^第二行说明。/Copyright © 2024 Acme™, 25 °C, 5 µs, ½ scale 😀/' > symbols.utf8.opk
{ printf '\357\273\277'; cat symbols.utf8.opk; } > symbols.utf8-bom.opk
iconv -f UTF-8 -t UTF-16LE symbols.utf8.opk > symbols.utf16le.opk
{ printf '\377\376'; cat symbols.utf16le.opk; } > symbols.utf16le-bom.opk
iconv -f UTF-8 -t UTF-16BE symbols.utf8.opk > symbols.utf16be.opk
{ printf '\376\377'; cat symbols.utf16be.opk; } > symbols.utf16be-bom.opk

# Short memories in UTF-8 without a mark: one line and no line end, rarer
# characters of the second level of GB 2312, one symbol beside few Chinese
# characters, and the same in UTF-16 without a mark.
printf '##Caption = 标题' > one-line.utf8.log
printf '##Amber = 琥珀\r\n\r\n\r\n##Olive = 橄榄\r\n\r\n\r\n' > rare.utf8.log
printf '##Angle = 角度\r\n单位 °\r\n\r\n##Caption = 标题\r\n\r\n\r\n' > degree.utf8.log
printf '##Brand = 商标™\r\n\r\n\r\n##Caption = 标题\r\n\r\n\r\n' > trademark.utf8.log
iconv -f UTF-8 -t UTF-16LE trademark.utf8.log > trademark.utf16le.log

# A GBK memory with a NUL byte between its entries.
{ printf '##Caption = '; printf '标题' | iconv -f UTF-8 -t GBK; printf '\r\n\r\n\r\n\000\r\n';
  printf '##Index = '; printf '索引' | iconv -f UTF-8 -t GBK; printf '\r\n\r\n\r\n'; } > nul.gbk.log

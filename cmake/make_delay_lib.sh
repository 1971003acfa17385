#!/bin/sh
# Writes one object that imports every function of the given libraries on
# first use (delay loading), from their regular import libraries:
#   make_delay_lib.sh NM AS OUTPUT.o IMPORT_LIB DLL_NAME [IMPORT_LIB DLL_NAME...]
# Each function F gets a stub `_F` jumping through `__imp__F`, which starts
# out pointing at a loader that has __delayLoadHelper2 (mingw-w64's
# libdelayimp) load the library, fill the slot in and go on. The tables are
# those of the PE delay-load descriptor (RVA form). A function that two
# libraries export is taken from the first.
set -eu
nm=$1 as=$2 out=$3
shift 3
s="$out.s"
while [ $# -ge 2 ]; do
  "$nm" -g "$1" | sed -n "s|^[0-9a-fA-F]* I __imp__\\(.*\\)|$2 \\1|p" | sort -u
  shift 2
done | awk '
!seen[$2]++ { dll[++n] = $1; sym[n] = $2; name = $2; sub(/@[0-9]+$/, "", name); plain[n] = name }
END {
  print "\t.text"
  for (i = 1; i <= n; i++) {
    if (dll[i] != dll[i - 1]) d++
    lib[i] = d
    libname[d] = dll[i]
    printf "\t.globl _%s\n_%s:\n\tjmp *__imp__%s\n", sym[i], sym[i], sym[i]
    printf "L%d:\n\tmovl $__imp__%s, %%eax\n\tjmp Lmerge%d\n", i, sym[i], d
  }
  for (k = 1; k <= d; k++) {
    printf "Lmerge%d:\n\tpushl %%ecx\n\tpushl %%edx\n\tpushl %%eax\n\tpushl $Ldescriptor%d\n", k, k
    print "\tcall ___delayLoadHelper2@8\n\tpopl %edx\n\tpopl %ecx\n\tjmp *%eax"
  }
  print "\t.data\n\t.p2align 2"
  for (i = 1; i <= n; i++) {
    if (i == 1 || lib[i] != lib[i - 1]) printf "Liat%d:\n", lib[i]
    printf "\t.globl __imp__%s\n__imp__%s:\n\t.long L%d\n", sym[i], sym[i], i
    if (i == n || lib[i + 1] != lib[i]) print "\t.long 0"
  }
  for (k = 1; k <= d; k++) printf "Lhandle%d:\n\t.long 0\n", k
  print "\t.section .rdata,\"dr\"\n\t.p2align 2"
  for (k = 1; k <= d; k++) {
    printf "Ldescriptor%d:\n\t.long 1\n\t.rva Ldll%d\n\t.rva Lhandle%d\n\t.rva Liat%d\n", k, k, k, k
    printf "\t.rva Lint%d\n\t.long 0\n\t.long 0\n\t.long 0\n", k
  }
  for (i = 1; i <= n; i++) {
    if (i == 1 || lib[i] != lib[i - 1]) printf "Lint%d:\n", lib[i]
    printf "\t.rva Lname%d\n", i
    if (i == n || lib[i + 1] != lib[i]) print "\t.long 0"
  }
  for (i = 1; i <= n; i++) printf "\t.p2align 1\nLname%d:\n\t.short 0\n\t.asciz \"%s\"\n", i, plain[i]
  for (k = 1; k <= d; k++) printf "Ldll%d:\n\t.asciz \"%s\"\n", k, libname[k]
}' >"$s"
"$as" --32 -o "$out" "$s"

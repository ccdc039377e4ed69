/* Start of a .COM program: segments and stack, a check for a 386, cleared
   BSS, the memory block shrunk to 64 KB so GetMem can allocate, main, then
   INT 21h 4Ch. Everything before the check is 8086 code. */
#ifndef PC_REAL_MODE
#error "pc/dos is the real-mode platform; the host build uses pc/emu"
#endif
    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    mov %cs, %ax
    mov %ax, %ds
    mov %ax, %es
    cli
    mov %ax, %ss
    mov $0xFFFC, %sp
    sti
    cld
    call refuse_without_386
    mov $__bss_start, %di
    mov $__bss_end, %cx
    sub %di, %cx
    xor %al, %al
    rep stosb
    mov %ds, pc_data_segment
    mov $0x4A00, %ax        /* shrink the program's block to 4096 paragraphs */
    mov $0x1000, %bx
    int $0x21
    calll main
    pushl %eax              /* end with main's result as exit code */
    calll EndProgram
    jmp .

/* Ends the program with exit code 1 unless the processor is a 386 or
   later, after the program's own failure line (ProgramFailureLine, where
   the program defines one) and the reason. An 8086 or 80186 keeps FLAGS
   bits 12-15 set; an 80286 in real mode keeps them clear. A 386 gets its
   flags back as they came, so no IOPL or NT bit set by the test stays.
   Only 8086 instructions and short jumps here. */
    .weak ProgramFailureLine
refuse_without_386:
    pushfw
    pushfw
    pop %ax
    and $0x0FFF, %ax
    push %ax
    popfw
    pushfw
    pop %ax
    and $0xF000, %ax
    cmp $0xF000, %ax
    mov $cpu_8086_line, %dx
    je 1f
    pushfw
    pop %ax
    or $0xF000, %ax
    push %ax
    popfw
    pushfw
    pop %ax
    test $0xF000, %ax
    mov $cpu_286_line, %dx
    jz 1f
    popfw
    ret
1:  mov $ProgramFailureLine, %si
    test %si, %si
    jz 2f
    call write_line
2:  mov %dx, %si
    call write_line
    mov $0x4C01, %ax
    int $0x21

/* Writes the text at DS:SI, up to its zero byte, and a line end, through
   INT 21h function 02h (standard output, so redirection works). */
write_line:
    push %dx
3:  lodsb
    test %al, %al
    jz 4f
    mov %al, %dl
    mov $0x02, %ah
    int $0x21
    jmp 3b
4:  mov $13, %dl
    mov $0x02, %ah
    int $0x21
    mov $10, %dl
    mov $0x02, %ah
    int $0x21
    pop %dx
    ret

    .section .rodata.cpu_lines, "a"
cpu_8086_line:
    .asciz "CPU: this program needs a 386 or later; this one is an 8086 or 80186"
cpu_286_line:
    .asciz "CPU: this program needs a 386 or later; this one is an 80286"

/* Start of a .COM program: segments and stack, cleared BSS, the memory
   block shrunk to 64 KB so GetMem can allocate, main, then INT 21h 4Ch. */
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

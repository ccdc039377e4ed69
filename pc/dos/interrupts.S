/* INT n with a Regs image (no state of its own: the mouse event routine
   may call in while the main program is inside it) and the far call in
   registers. Called from code16gcc code: 32-bit return address, pc_int's
   arguments at 8(%ebp). */
#ifndef PC_REAL_MODE
#error "pc/dos is the real-mode platform; the host build uses pc/emu"
#endif
    .code16
    .text

/* Regs: ax 0, bx 2, cx 4, dx 6, si 8, di 10, ds 12, es 14, flags 16 */
.macro LOAD_REGS
    movl 8(%ebp), %ebx
    movw 4(%bx), %cx
    movw 6(%bx), %dx
    movw 8(%bx), %si
    movw 10(%bx), %di
    movw 14(%bx), %es
    movw 0(%bx), %ax
    movw 2(%bx), %bx
.endm

.macro STORE_REGS
    pushf
    pushw %bx
    pushw %ax
    movl 8(%ebp), %ebx
    movw %cx, 4(%bx)
    movw %dx, 6(%bx)
    movw %si, 8(%bx)
    movw %di, 10(%bx)
    movw %es, 14(%bx)
    popw 0(%bx)
    popw 2(%bx)
    popw 16(%bx)
.endm

.macro ENTER_CALL
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushw %es
    pushw %ds
.endm

.macro LEAVE_CALL
    popw %ds
    popw %es
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
.endm

/* pc_int(Regs* r, uint32_t handler): INT n with the handler's address from
   the vector table: the flags pushed and interrupts off as INT has them,
   then a far call that the handler's IRET returns from. */
    .globl pc_int
pc_int:
    ENTER_CALL
    LOAD_REGS
    pushfw
    cli
    lcallw *12(%ebp)
    STORE_REGS
    LEAVE_CALL

/* pc_far_call: FarCall's far call (pc_inline.h), in registers both ways.
   AX, BX, CX and DX as they are, DS:SI in ESI and ES:DI in EDI (the segment
   in the high word), the entry pushed above the return address and popped
   on return. The driver's registers come back the same way, its flags in
   the high word of EAX; DS and ES are the program's again (SS). EBP is
   kept: the compiler holds values in it, and a driver need not. */
    .globl pc_far_call
pc_far_call:
    pushl %ebp
    pushl %esi
    popw %si
    popw %ds
    pushl %edi
    popw %di
    popw %es
    lcallw *8(%esp)
    pushfw
    pushw %ax
    popl %eax
    pushw %es
    pushw %di
    popl %edi
    pushw %ss
    popw %ds
    pushw %ss
    popw %es
    popl %ebp
    retl $4

/* The mouse driver's far call into the program: our data segment, a
   private stack, pc_mouse_body(x = CX, y = DX), far return. FS and GS are
   kept too: the interrupted code may be in the middle of an access through
   GS (a GetMem block or the video window) that the body's own would spoil. */
    .globl pc_mouse_entry
pc_mouse_entry:
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    movw %cs:pc_data_segment, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ss, mouse_saved_ss
    movl %esp, mouse_saved_sp
    cli
    movw %ax, %ss
    movl $mouse_stack_top, %esp
    sti
    movzwl %dx, %eax
    pushl %eax
    movzwl %cx, %eax
    pushl %eax
    movl pc_mouse_body, %eax
    cld
    calll *%eax
    addl $8, %esp
    cli
    movw mouse_saved_ss, %ss
    movl mouse_saved_sp, %esp
    sti
    popw %gs
    popw %fs
    popw %es
    popw %ds
    popal
    lretw

    .data
    .globl pc_data_segment
pc_data_segment: .word 0
    .bss
mouse_saved_ss: .word 0
mouse_saved_sp: .long 0
    .p2align 2
mouse_stack: .space 2048
mouse_stack_top:

    .text
/* pc_write_far(uint32_t handle, uint32_t segment, uint32_t offset, uint32_t count):
   INT 21h 40h from segment:offset (video memory for snapshots); returns AX,
   or 0 when DOS refuses. */
    .globl pc_write_far
pc_write_far:
    ENTER_CALL
    movw 8(%ebp), %bx
    movw 16(%ebp), %dx
    movw 20(%ebp), %cx
    movw 12(%ebp), %ax
    movw %ax, %ds
    movw $0x4000, %ax
    int $0x21
    jnc 1f
    xorw %ax, %ax
1:  movzwl %ax, %eax
    LEAVE_CALL

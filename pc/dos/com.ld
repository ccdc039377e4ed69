/* A .COM program: one segment, loaded at offset 100h; code, data, BSS and
   the stack (from FFFCh down) share its 64 KB. Linked to ELF, then cut. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)
StackBytes = 8192;  /* below the BSS: DrawText copies a 4 KB FontRecord onto it */
SECTIONS {
  . = 0x100;
  .text : { KEEP(*(.text.start)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss (NOLOAD) : {
    __bss_start = .;
    __start_library_state = .; *(library_state) __stop_library_state = .;
    *(.bss .bss.*) *(COMMON)
    __bss_end = .;
  }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.init_array*) *(.ctors*) }
}
ASSERT(__bss_end + StackBytes <= 0xFFFC,
       "the program does not fit its 64 KB segment: code, data and BSS leave no 8 KB for the stack")

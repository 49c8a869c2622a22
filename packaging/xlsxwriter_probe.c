/* Linked to libxlsxwriter and never installed: debian/rules asks dpkg-shlibdeps about this
   program to learn the package of the library that the programs load with dlopen. */
#include <stdio.h>
#include <xlsxwriter.h>

int main(void) {
    puts(lxw_version());
    return 0;
}

/* Linked to libxlsxwriter and GLPK and never installed: debian/rules asks dpkg-shlibdeps about
   this program to learn the packages of the libraries that the programs load with dlopen. */
#include <glpk.h>
#include <stdio.h>
#include <xlsxwriter.h>

int main(void) {
    puts(lxw_version());
    puts(glp_version());
    return 0;
}

#include "main/OrvFindLibrary.h"

int main(int, char **)
{
    orvFinder::registerLibrary();
    return 0;
}

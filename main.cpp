/*
 * Passes the command line and Main to Runtime::Entry; its result becomes the process exit status.
 */
#include "Runtime.h"
#include "Startup.h"

int main(int argc, char **argv)
{
    return Runtime::Entry(argc, argv, Main);
}

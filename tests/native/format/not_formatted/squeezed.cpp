// Laid out against the house style on purpose: the format check must refuse it.
int   main( ) {return 0 ;}

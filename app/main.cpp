// The ketterfall program: plays in a window, runs headless, and looks after its own store.
int main() { return 0; }

// The reference for start-up time and memory: the least an ncurses program
// does to show one line and wait for a key. It draws the menu's prompt on the
// menu's row, so both programs are timed to the same text.
#include <clocale>
#include <curses.h>

int main() {
    std::setlocale(LC_ALL, "");  // as any program that prints UTF-8 must
    initscr();
    mvaddstr(7, 0, "Choose an option: ");
    refresh();
    getch();
    endwin();
    return 0;
}

"""The exports of the player's test corpus, one module per kind of program that writes them."""
